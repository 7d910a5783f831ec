#pragma once

class QWidget;

// Puts a shared dialog where the user is looking: centred over the area that
// holds the page container when the main window exists, otherwise centred on
// the primary screen (early start-up, or the window is gone).
void centreSharedDialog(QWidget *dialog);

// A modal dialog stands above the window it blocks, with a window manager
// or without one: it is made that window's transient (a window manager
// keeps a transient above its window) and raised (without one, the window
// raised last is on top, and a dialog shown again is mapped where it was,
// under whatever was raised since). The window it blocks is the one given,
// else the modal dialog shown before it (the progress of a copy), else the
// main window. Called as the dialog is being shown (its showEvent), before
// its native window is mapped.
void standAboveBlockedWindow(QWidget *dialog, QWidget *blocked = nullptr);
