#pragma once

#include "core/storage/StatusMessage.h"

#include <juce_core/juce_core.h>

namespace storage
{
    /** What the storage layer found wrong on its own, with no operation of the user's to answer
        (a damaged settings or theme file met while reading it), for the user to hear once: one
        notice per problem per process, however many instances meet it, shown by the first
        editor that can show it. Any thread. */
    namespace Notices
    {
        /** Queues the text, unless a notice with this key was queued before in this process. */
        void post (const juce::String& key, const StatusMessage& text);

        bool isPending() noexcept;

        /** The oldest notice not taken yet, which no one is given again; empty when none. */
        StatusMessage take();

        /** Forgets every notice, taken or not, and every key. Tests only. */
        void resetForTests();
    }
}
