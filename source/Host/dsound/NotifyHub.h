#pragma once
// Position notifications: the mixer sets the events of a buffer through here,
// and stream threads wait here for any of several of them. Knowing both sides
// lets a test advance the manual clock only when every thread that was woken
// has done its work and waits again.

#include "Host/dsound/DSoundTypes.h"

namespace dsound {

// Sets `event` as a buffer's notification. `tracked` marks a position
// notification whose handling a manual advance waits for.
void fireNotification(HANDLE event, bool tracked);

// Waits without time-out for any of `events` set through fireNotification and
// takes it (an auto-reset event clears); returns its index, or WAIT_FAILED for
// a bad argument.
DWORD waitForNotifications(DWORD count, const HANDLE* events);

// Blocks until every tracked notification has been taken and each thread that
// took one waits again or has ended. A thread that never comes gives up after
// a generous real-time guard, so a broken test cannot hang.
void waitNotificationsHandled();

} // namespace dsound
