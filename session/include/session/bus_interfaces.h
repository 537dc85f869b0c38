// SPDX-License-Identifier: MIT
// What the saver's service answers on the session bus, as introspection
// data: the object tree (its two object paths and the nodes above them) and
// the interface XML of each object, kept beside bus_names.h so that what
// the service says it offers and the names it answers to are read from one
// place.
#pragma once

#include <string>

// One of the two object paths the service answers on.
bool ServedObject(const std::string& path);
// A served object or a node above one ("/", "/org", ...).
bool InObjectTree(const std::string& path);
// The Introspect reply for a path in the tree: a served object's interfaces,
// or a node's children; empty for a path outside it.
std::string IntrospectionXml(const std::string& path);
