// SPDX-License-Identifier: MIT
// Settings saved to the profile while the program runs (an edit by hand, or
// the dialog of another copy) are put in force as the dialog's "Ok" puts them.
#pragma once

// Asks the platform to watch the profile; without a watch, the settings stay
// those read at start.
void WatchSavedSettings();

// Puts the profile's settings in force when they differ from the live ones:
// the live record, then the saver's fields, which restarts its countdown from
// the delay. The profile is not written.
void ApplySavedSettings();
