#pragma once

#include "hostwindow/Vst3Sdk.h"

#include <chrono>
#include <map>
#include <vector>

/** The run loop a Linux VST3 host lends a plug-in's editor, as Ardour 7 builds it (its
    VST3X11Runloop, one object for the whole program, lent to every editor's frame):
    - a file descriptor is taken once: registering one that is already registered, by any
      handler, is refused;
    - unregistering a handler drops every descriptor it registered;
    - a descriptor that reports an error or a hang-up is served once more and then no longer
      watched, though it stays registered until its handler is unregistered.
    Nothing runs between pumps: the test's thread serves the loop, as Ardour's GUI thread does.
    Host thread only. */
class ArdourLikeRunLoop : public Steinberg::Linux::IRunLoop
{
public:
    Steinberg::tresult PLUGIN_API registerEventHandler (Steinberg::Linux::IEventHandler* handler,
                                                        Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler (Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer (Steinberg::Linux::ITimerHandler* handler,
                                                 Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer (Steinberg::Linux::ITimerHandler* handler) override;

    // Lent, never owned by the plug-in (Ardour's answers).
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void**) override { return Steinberg::kNoInterface; }

    /** Serves what becomes ready within the time: readable descriptors and timers due. */
    void pump (int milliseconds);

private:
    using Clock = std::chrono::steady_clock;

    struct Descriptor
    {
        Steinberg::Linux::IEventHandler* handler = nullptr;
        bool watched = true;
    };

    struct TimerEntry
    {
        Steinberg::Linux::ITimerHandler* handler = nullptr;
        std::chrono::milliseconds interval;
        Clock::time_point due;
    };

    void serveDescriptors (int timeoutMs);
    void serveTimers();

    std::map<Steinberg::Linux::FileDescriptor, Descriptor> descriptors;
    std::vector<TimerEntry> timers;
};
