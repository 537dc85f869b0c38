// SPDX-License-Identifier: MIT
// Destroys a Wayland object that is there, and forgets it: the teardowns
// name each object once, in the order the protocol wants them gone.
#pragma once

template <typename T> void Release(T*& object, void (*destroy)(T*))
{
    if (object)
        destroy(object);
    object = nullptr;
}
