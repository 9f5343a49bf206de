/*
 * Turns halvessa_render's arguments into RenderOptions. Known flags set fields, --block consumes
 * the next argument, other "--" arguments are errors, arguments containing "=" become parameter
 * assignments, and the rest are file names. Problems are reported in error rather than by exiting,
 * and a later problem overwrites an earlier one.
 */
#include "RenderOptions.h"

RenderOptions RenderOptions::parse (int argc, char** argv)
{
    RenderOptions o;
    juce::StringArray files;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (juce::CharPointer_UTF8 (argv[i]));
        if (arg == "--align")
            o.align = true;
        else if (arg == "--float")
            o.floatPath = true;
        else if (arg == "--repeatable")
            o.repeatable = true;
        else if (arg == "--restore")
            o.restoreAfterPrepare = true;
        else if (arg == "--block" && i + 1 < argc)
        {
            // Text that is not a number parses to 0 and is rejected. A trailing "--block" with no
            // value falls through to the unknown-option branch.
            o.blockSize = juce::String (argv[++i]).getIntValue();
            if (o.blockSize < 1 || o.blockSize > maximumBlockSize)
                o.error = "block size must be 1 to " + juce::String (maximumBlockSize);
        }
        else if (arg.startsWith ("--"))
            o.error = "unknown option " + arg;
        else if (arg.contains ("="))
            o.assignments.add (arg);
        else
            files.add (arg);
    }

    if (o.error.isEmpty() && files.size() != 2)
        o.error = "need an input and an output file";
    else if (o.error.isEmpty())
    {
        // Paths are resolved against the working directory; only the input has to exist already.
        o.input = juce::File::getCurrentWorkingDirectory().getChildFile (files[0]);
        o.output = juce::File::getCurrentWorkingDirectory().getChildFile (files[1]);
        if (! o.input.existsAsFile())
            o.error = "no such file: " + o.input.getFullPathName();
    }
    return o;
}
