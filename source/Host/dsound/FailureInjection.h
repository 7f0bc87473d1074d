#pragma once
// Test hooks: make the next calls of one kind fail as a device would.

namespace host::test {

enum class DsoundCall {
    Create,               // DirectSoundCreate8 (as when no device exists)
    CooperativeLevel,     // SetCooperativeLevel
    PrimaryBuffer,        // CreateSoundBuffer of the primary buffer
    SetFormat,            // SetFormat of the primary buffer
    SecondaryBuffer,      // CreateSoundBuffer of a secondary buffer
    Duplicate,            // DuplicateSoundBuffer
    Lock,                 // Lock of a secondary buffer
    NotificationPositions // SetNotificationPositions
};

// The next `count` calls of `call` fail with a generic error.
void failDsoundCalls(DsoundCall call, int count);
// Forgets every pending failure.
void clearDsoundFailures();

} // namespace host::test

namespace dsound::detail {
// True (and one failure used) when a failure of `call` is pending.
bool takeInjectedFailure(host::test::DsoundCall call);
} // namespace dsound::detail
