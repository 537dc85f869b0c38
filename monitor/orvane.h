// SPDX-License-Identifier: MIT
// Ids shared by the program's code and its two dialog templates.
#pragma once

#define ID_TERMINATE 258
#define IDD_SETTINGS_FULL 259
#define ID_BEANCOUNT 260
#define ID_UPDATEINTERVAL 261
#define ID_MINIMUMSIZE 262
#define ID_DESCRIPTION 263
#define ID_SAVERENABLED 264
#define ID_SAVERDELAY 265
#define ID_BLANK8514 266
#define ID_BLANKVGA 267
#define ID_BLANKMONO 268
#define ID_BLANKEGA 269
#define IDD_SETTINGS_SAVER 270

#define TIMER_ID 4711
