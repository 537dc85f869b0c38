// SPDX-License-Identifier: MIT
// What "Ok" in the settings dialog makes of the values read.
#pragma once

#include "settings.h"

// The record after "Ok": stored is the record before, read the controls' values.
// memoryGroup is false for the saver-only dialog, whose memory fields stay.
CONFIGRECORD<USHORT> ApplyDialogValues(const CONFIGRECORD<USHORT>& stored, const CONFIGRECORD<USHORT>& read,
                                       bool memoryGroup);
