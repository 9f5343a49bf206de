#pragma once

#include "bank/BankScan.h"
#include "support/ScratchFolder.h"
#include "support/WaitDeadline.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

/** Real folders and preset files for the bank tests, under the test process's temporary HOME. */
namespace BankTest
{
    /** A real preset file (the product's own document and container), folders created. */
    juce::File writePreset (const juce::File& file, const juce::String& description = {}, const juce::StringArray& tags = {});

    /** Any file with the text as its contents, folders created. */
    juce::File writeText (const juce::File& file, const juce::String& text);

    /** Sets the last-write time to the millisecond. */
    void setWriteTimeMs (const juce::File& file, juce::int64 ms);

    /** A symbolic link at link pointing at target. */
    void makeLink (const juce::File& target, const juce::File& link);

    /** The entries' paths relative to root, '/' separated, in index order. */
    juce::StringArray relativePaths (const BankIndex& index, const juce::File& root);

    /** Counts the reads of a pass (from any thread) and reads with the real reader. */
    class ReadCounter
    {
    public:
        std::function<bool (const juce::File&, PresetSnapshot&)> reader();
        BankScanHooks hooks()
        {
            BankScanHooks counting;
            counting.readPreset = reader();
            return counting;
        }

        int reads() const;
        /** File names without extension, in the order read. */
        juce::StringArray names() const;
        void reset();

    private:
        juce::CriticalSection lock;
        juce::StringArray read;
    };

    /** A preset reader whose reads block until released, like a read from a hung network
        folder. The readers own what they use, so a pass may outlive this object and the test;
        destroying it releases them. */
    class StalledReads
    {
    public:
        ~StalledReads();

        /** Blocks until release, then reads with the real reader. Any thread. */
        std::function<bool (const juce::File&, PresetSnapshot&)> reader() const;

        /** True once a read has begun (within timeoutMs). */
        bool waitForARead (int timeoutMs = WaitDeadline::defaultMs) const;
        /** Lets every read, now and later, go on. */
        void release() const;
        /** True once every reader made here is destroyed (within timeoutMs): the passes that
            held them are over. */
        bool waitUntilReadersAreGone (int timeoutMs = WaitDeadline::defaultMs) const;

    private:
        struct State
        {
            juce::WaitableEvent reading, released { true };
        };
        std::shared_ptr<State> state = std::make_shared<State>();
    };
}
