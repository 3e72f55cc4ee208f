#pragma once

// The toolkit writes its own complaints to standard error. One of them is a fault of the toolkit
// itself that every program with a menu bar meets at its first show under a window manager (the
// window is allocated two pixels wide for a moment); it says nothing about this program and is
// dropped. Every other message goes on to the toolkit's default handler.
class cToolkitLog
{
public:
    // Takes the toolkit's criticals and warnings; call once, before the first window.
    static void Install();
    // Whether the message is the known first-show complaint.
    static bool IsKnownNoise(const char* domain, bool critical, const char* message);
};
