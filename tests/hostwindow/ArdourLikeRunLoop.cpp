/*
 * Implements the VST3 Linux run loop that a host lends a plug-in editor; it is served only when
 * the test calls pump on its own thread. Descriptors live in a map keyed by fd, and timers in a
 * vector. Until its time is up, pump alternates between polling the watched descriptors, with a
 * timeout no longer than the wait for the nearest timer, and firing the timers that are due.
 */
#include "hostwindow/ArdourLikeRunLoop.h"

#include <poll.h>
#include <thread>

using namespace Steinberg;

tresult PLUGIN_API ArdourLikeRunLoop::registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    // A descriptor that is already registered is refused, whichever handler asks.
    if (handler == nullptr || descriptors.count (fd) != 0)
        return kInvalidArgument;
    descriptors[fd] = { handler, true };
    return kResultTrue;
}

tresult PLUGIN_API ArdourLikeRunLoop::unregisterEventHandler (Linux::IEventHandler* handler)
{
    if (handler == nullptr)
        return kInvalidArgument;
    // Every descriptor of the handler is dropped; the result is kResultFalse when it had none.
    auto removed = kResultFalse;
    for (auto it = descriptors.begin(); it != descriptors.end();)
    {
        if (it->second.handler == handler)
        {
            it = descriptors.erase (it);
            removed = kResultTrue;
        }
        else
        {
            ++it;
        }
    }
    return removed;
}

tresult PLUGIN_API ArdourLikeRunLoop::registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
    if (handler == nullptr || milliseconds == 0)
        return kInvalidArgument;
    const std::chrono::milliseconds interval ((long) milliseconds);
    // The first call falls due one interval after registration.
    timers.push_back ({ handler, interval, Clock::now() + interval });
    return kResultTrue;
}

tresult PLUGIN_API ArdourLikeRunLoop::unregisterTimer (Linux::ITimerHandler* handler)
{
    const auto before = timers.size();
    timers.erase (std::remove_if (timers.begin(), timers.end(), [handler] (const TimerEntry& t) { return t.handler == handler; }),
                  timers.end());
    return timers.size() < before ? kResultTrue : kResultFalse;
}

void ArdourLikeRunLoop::pump (int milliseconds)
{
    const auto end = Clock::now() + std::chrono::milliseconds (milliseconds);
    // The body runs at least once, even for pump (0). The wait is the shorter of the time left and
    // the time to the nearest timer, clamped at zero for overdue ones: with 100 ms left and a
    // timer due in 30 ms, poll waits 30 ms.
    do
    {
        auto wait = std::chrono::duration_cast<std::chrono::milliseconds> (end - Clock::now());
        for (const auto& t : timers)
            wait = std::min (wait, std::chrono::duration_cast<std::chrono::milliseconds> (t.due - Clock::now()));
        serveDescriptors ((int) std::max<long> (0, (long) wait.count()));
        serveTimers();
    }
    while (Clock::now() < end);
}

void ArdourLikeRunLoop::serveDescriptors (int timeoutMs)
{
    std::vector<pollfd> watched;
    for (const auto& [fd, d] : descriptors)
        if (d.watched)
            watched.push_back ({ fd, POLLIN, 0 });
    if (watched.empty())
    {
        // With nothing to watch it sleeps instead, so timers are still served on time.
        std::this_thread::sleep_for (std::chrono::milliseconds (timeoutMs));
        return;
    }
    // A timeout or a poll error serves no descriptor this round.
    if (::poll (watched.data(), (nfds_t) watched.size(), timeoutMs) <= 0)
        return;

    for (const auto& p : watched)
    {
        if (p.revents == 0)
            continue;
        // A handler may have changed the registrations while an earlier descriptor was served
        // (a plug-in registers its descriptors again whenever their set changes).
        const auto it = descriptors.find (p.fd);
        if (it == descriptors.end() || ! it->second.watched)
            continue;
        it->second.handler->onFDIsSet (p.fd);
        // After an error or hang-up the descriptor is served this once and then unwatched; it is
        // looked up again because its handler may have unregistered it.
        if ((p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0)
        {
            const auto again = descriptors.find (p.fd);
            if (again != descriptors.end())
                again->second.watched = false;
        }
    }
}

void ArdourLikeRunLoop::serveTimers()
{
    const auto now = Clock::now();
    // By index: a timer's handler may register or unregister timers.
    for (size_t i = 0; i < timers.size(); ++i)
    {
        if (timers[i].due > now)
            continue;
        // The timer is rescheduled from now before its handler runs, so a late timer fires once
        // rather than catching up.
        timers[i].due = now + timers[i].interval;
        timers[i].handler->onTimer();
    }
}
