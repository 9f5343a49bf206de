// Side-by-side CPU comparison: renders the same 60 s, 48 kHz stereo file through Halvessa (HD and
// ECO) and through LSP Limiter Stereo at x8 oversampling, all through JUCE's LV2 hosting in this
// one process, and prints the CPU ratio. Needs tools/install-bench-deps.sh.
//   halvessa_cpucompare [--runs 9] [--input file.wav] [--halvessa-lv2 folder] [--lsp-lv2 folder]
#include "CpuCompare.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace
{
    constexpr int osModeIdleWaitMs = 200; // Halvessa switches OS Mode at once after this much quiet
    // Upper limits that a median ratio must not exceed: HD at most 2x and ECO at most 1x the LSP
    // cost, and silence at most 1.2x the loud cost.
    constexpr double hdGoal = 2.0, ecoGoal = 1.0, silenceGoal = 1.2;

    juce::String argument (const juce::StringArray& args, const juce::String& name, const juce::String& fallback)
    {
        const auto at = args.indexOf (name);
        // A flag given as the last argument has no value and yields the fallback.
        return at >= 0 && at + 1 < args.size() ? args[at + 1] : fallback;
    }

    juce::String findHalvessaLv2()
    {
        const auto here = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory();
        // The first existing artefacts folder in this configuration order wins; otherwise the
        // executable's own folder is searched.
        for (auto config : { "Release", "RelWithDebInfo", "Debug", "MinSizeRel" })
        {
            const auto folder = here.getChildFile ("Halvessa_artefacts").getChildFile (config).getChildFile ("LV2");
            if (folder.isDirectory())
                return folder.getFullPathName();
        }
        return here.getFullPathName();
    }

    Contender halvessa (const juce::String& folder, bool hd)
    {
        return { hd ? "Halvessa HD" : "Halvessa ECO", folder, "halvessa", [hd] (juce::AudioPluginInstance& p) {
                    // OS Mode is set as a normalised value: 1 for HD and 0 for ECO.
                    CpuCompare::setParameterValue (p, "OS Mode", hd ? 1.0f : 0.0f);
                    juce::Thread::sleep (osModeIdleWaitMs);
                } };
    }

    Contender lsp (const juce::String& folder, const juce::String& mode)
    {
        return { "LSP Limiter Stereo " + mode, folder, "lsp-plug.in/plugins/lv2/limiter_stereo",
                 [mode] (juce::AudioPluginInstance& p) {
                     // A failed selection only warns, and the run continues with whatever
                     // oversampling is set.
                     if (! CpuCompare::setParameterText (p, "Oversampling", mode))
                         std::fprintf (stderr, "could not select oversampling %s\n", mode.toRawUTF8());
                 } };
    }

    double median (std::vector<double> v)
    {
        std::sort (v.begin(), v.end());
        // Odd sizes take the middle value, and even sizes average the two middle values: {1,3,2,4}
        // gives 2.5. An empty vector gives 0.
        return v.empty() ? 0.0 : (v.size() % 2 == 1 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]));
    }

    /** a[r] / b[r] for every round: a round's contenders ran one right after the other, so a
        machine that was busier in one round than in another moves both alike. */
    std::vector<double> roundRatios (const std::vector<double>& a, const std::vector<double>& b)
    {
        std::vector<double> ratios;
        // Pairs rounds up to the shorter length; a zero denominator gives a ratio of 0 instead of
        // dividing.
        for (size_t r = 0; r < std::min (a.size(), b.size()); ++r)
            ratios.push_back (b[r] > 0.0 ? a[r] / b[r] : 0.0);
        return ratios;
    }

    /** "2.01x (1.87-2.30)": the median of the rounds' ratios and their range. */
    juce::String describe (std::vector<double> ratios, double goal)
    {
        // After sorting, front and back are the smallest and largest ratios; the goal is met when
        // the median is at or below it.
        std::sort (ratios.begin(), ratios.end());
        const auto m = median (ratios);
        return juce::String (m, 2) + "x (" + juce::String (ratios.front(), 2) + "-" + juce::String (ratios.back(), 2)
             + ", goal <= " + juce::String (goal, 1) + ") " + (m <= goal ? "met" : "MISSED");
    }
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);

    // Non-numeric or non-positive counts become a single run.
    const auto runs = juce::jmax (1, argument (args, "--runs", "9").getIntValue());
    const juce::File inputFile (argument (args, "--input", "/tmp/halvessa-cpucompare-48k.wav"));
    const auto halvessaFolder = argument (args, "--halvessa-lv2", findHalvessaLv2());
    const auto lspFolder = argument (args, "--lsp-lv2", "/usr/lib/lv2");

    // A missing input is generated and saved at the path, so later runs and other tools reuse the
    // same material.
    const auto loud = CpuCompare::loadOrMakeInput (inputFile, true);
    // This also catches the empty buffer returned for an unreadable file.
    if (loud.getNumSamples() < CpuCompare::blockSize)
    {
        std::fprintf (stderr, "cannot read %s\n", inputFile.getFullPathName().toRawUTF8());
        return 1;
    }
    // Silence has the same length as the loud input, so the silence/loud ratio compares equal
    // amounts of audio.
    juce::AudioBuffer<float> silence (2, loud.getNumSamples());
    silence.clear();
    const auto seconds = loud.getNumSamples() / CpuCompare::sampleRate;

    // The labels become map keys, and the lookups in the report below depend on these exact
    // strings.
    const std::vector<Contender> contenders { halvessa (halvessaFolder, true), halvessa (halvessaFolder, false),
                                              lsp (lspFolder, "Full x8(2L)"), lsp (lspFolder, "Full x8(3L)") };
    std::vector<std::unique_ptr<juce::AudioPluginInstance>> instances;
    for (const auto& c : contenders)
    {
        juce::String error;
        instances.push_back (CpuCompare::load (c, error));
        // A single contender that fails to load aborts the whole comparison.
        if (instances.back() == nullptr)
        {
            std::fprintf (stderr, "%s: %s\n", c.label.toRawUTF8(), error.toRawUTF8());
            return 1;
        }
    }

    // Interleaved runs, so that a busy machine slows every contender alike.
    std::map<juce::String, std::vector<double>> loudCpu, silentCpu;
    // Each round renders every contender in turn, loud then silence, before the next round starts.
    for (int r = 0; r < runs; ++r)
        for (size_t i = 0; i < contenders.size(); ++i)
        {
            loudCpu[contenders[i].label].push_back (CpuCompare::renderCpuSeconds (*instances[i], loud));
            silentCpu[contenders[i].label].push_back (CpuCompare::renderCpuSeconds (*instances[i], silence));
        }

    std::printf ("%.0f s of 48 kHz stereo from %s, %d runs, median CPU seconds:\n\n", seconds,
                 inputFile.getFullPathName().toRawUTF8(), runs);
    std::printf ("%-32s %10s %10s %12s %14s\n", "", "loud", "silence", "silence/loud", "x realtime");
    for (const auto& c : contenders)
    {
        const auto l = median (loudCpu[c.label]), s = median (silentCpu[c.label]);
        // The last column is the realtime factor: 60 s of audio rendered in 0.5 CPU seconds prints
        // 120.0.
        std::printf ("%-32s %10.3f %10.3f %12.2f %14.1f\n", c.label.toRawUTF8(), l, s, s / l, seconds / l);
    }

    std::printf ("\nmedian of the rounds' ratios (range):\n");
    for (auto mode : { "Full x8(2L)", "Full x8(3L)" })
    {
        // Each Halvessa mode is compared with each LSP oversampling setting, round by round.
        const auto& reference = loudCpu[juce::String ("LSP Limiter Stereo ") + mode];
        std::printf ("against LSP %s: HD %s, ECO %s\n", mode,
                     describe (roundRatios (loudCpu["Halvessa HD"], reference), hdGoal).toRawUTF8(),
                     describe (roundRatios (loudCpu["Halvessa ECO"], reference), ecoGoal).toRawUTF8());
    }
    // Silence against loud uses the same instance in the same round.
    for (auto label : { "Halvessa HD", "Halvessa ECO" })
        std::printf ("%s silence/loud %s\n", label, describe (roundRatios (silentCpu[label], loudCpu[label]), silenceGoal).toRawUTF8());
    return 0;
}
