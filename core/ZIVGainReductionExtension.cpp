/*
 * Answers a VST3 host's queries for the gain-reduction interface and reports the reduction stored
 * from the timer as a negative dB value. The two wrapper hooks share answerGainReductionQuery and
 * differ only in their failure code. queryInterface also accepts the FUnknown id. addRef and
 * release always return 1, because the object's lifetime follows the processor that contains it.
 */
#include "core/ZIVGainReductionExtension.h"

#include <cmath>

bool ZIVGainReductionExtension::answerGainReductionQuery (const Steinberg::TUID interfaceId, void** obj)
{
    // A null id never matches. On a match addRef runs before the pointer is handed out. On any
    // other result *obj is cleared.
    if (interfaceId != nullptr && Steinberg::FUnknownPrivate::iidEqual (interfaceId, Presonus::IGainReductionInfo_iid))
    {
        addRef();
        *obj = static_cast<Presonus::IGainReductionInfo*> (this);
        return true;
    }

    *obj = nullptr;
    return false;
}

int32_t ZIVGainReductionExtension::queryIAudioProcessor (const Steinberg::TUID interfaceId, void** obj)
{
    jassert (obj != nullptr);
    // Without an out pointer there is nowhere to write, so the call is rejected before any id is
    // compared.
    if (obj == nullptr)
        return Steinberg::kInvalidArgument;

    return answerGainReductionQuery (interfaceId, obj) ? Steinberg::kResultOk : Steinberg::kNoInterface;
}

int32_t ZIVGainReductionExtension::queryIEditController (const Steinberg::TUID interfaceId, void** obj)
{
    constexpr int32_t refused = -1; // what JUCE's own extensions answer for an unknown controller interface
    if (obj == nullptr)
        return Steinberg::kInvalidArgument;

    // An unknown id gets -1 here, not the kNoInterface that the IAudioProcessor path returns.
    return answerGainReductionQuery (interfaceId, obj) ? Steinberg::kResultOk : refused;
}

Steinberg::tresult PLUGIN_API ZIVGainReductionExtension::queryInterface (const Steinberg::TUID interfaceId, void** obj)
{
    if (obj == nullptr)
        return Steinberg::kInvalidArgument;

    // The FUnknown id is answered with the same object, so a host asking for the base interface
    // gets the gain-reduction view.
    if (interfaceId != nullptr
        && (Steinberg::FUnknownPrivate::iidEqual (interfaceId, Presonus::IGainReductionInfo_iid)
            || Steinberg::FUnknownPrivate::iidEqual (interfaceId, Steinberg::FUnknown_iid)))
    {
        addRef();
        *obj = static_cast<Presonus::IGainReductionInfo*> (this);
        return Steinberg::kResultOk;
    }

    *obj = nullptr;
    return Steinberg::kNoInterface;
}

double PLUGIN_API ZIVGainReductionExtension::getGainReductionValueInDb()
{
    const auto stored = getGainReductionDb();
    // A negative or non-finite store would tell the host the plug-in adds gain.
    if (! (stored > 0.0f))
        return 0.0;
    // Example: a stored 40 is clamped to 35 and reported as -35.0; a stored 6 is reported as -6.0.
    return -(double) juce::jmin (stored, maxGainReductionDb);
}

void ZIVGainReductionExtension::setGainReductionDb (float reductionDb) noexcept
{
    jassert (std::isfinite (reductionDb));
    // A non-finite value is stored as 0, so the host then reads no reduction.
    gainReductionDb.store (std::isfinite (reductionDb) ? reductionDb : 0.0f, std::memory_order_relaxed);
}
