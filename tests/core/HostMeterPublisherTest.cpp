#include <gtest/gtest.h>

#include "core/HostMeterPublisher.h"

#include <vector>

// Named, not anonymous: the suite's sources are compiled in batches.
namespace HostMeterPublisherTest
{
    /** Reductions offered one publication period after another, and what the host must hear. */
    struct OfferedReductions
    {
        const char* name;
        std::vector<float> reductionsDb;
        int sends;
        float lastShownDb;
    };

    void PrintTo (const OfferedReductions& c, std::ostream* os) { *os << c.name; }

    std::vector<float> alternating (float a, float b, int times)
    {
        std::vector<float> v;
        for (int i = 0; i < times; ++i)
            v.insert (v.end(), { a, b });
        return v;
    }

    class HostMeterRule : public ::testing::TestWithParam<OfferedReductions> {};

    TEST_P (HostMeterRule, SendsWhatMovedByATenthFromWhatWasSent)
    {
        HostMeterPublisher publisher;
        int sends = 0;
        float shown = -1.0f;
        for (const auto reduction : GetParam().reductionsDb)
            publisher.offer (reduction, [&] (float shownDb) { ++sends; shown = shownDb; });
        EXPECT_EQ (sends, GetParam().sends);
        EXPECT_FLOAT_EQ (shown, GetParam().lastShownDb);
        EXPECT_FLOAT_EQ (publisher.getLastSentDb(), GetParam().lastShownDb);
    }

    INSTANTIATE_TEST_SUITE_P (Sequences, HostMeterRule, ::testing::Values (
        // 0 first (below the resolution), then 0.105 once; the wavering sends nothing more.
        OfferedReductions { "WaversAroundTheEdge", alternating (0.095f, 0.105f, 40), 2, 0.105f },
        OfferedReductions { "WaversAroundSixDb", alternating (5.96f, 6.04f, 40), 1, 5.96f },
        OfferedReductions { "Climbs", { 0.0f, 0.15f, 0.3f, 0.45f, 0.6f }, 5, 0.6f },
        OfferedReductions { "FallsToRest", { 3.0f, 2.95f, 0.02f }, 2, 0.0f }),
        [] (const auto& test) { return std::string (test.param.name); });

    // The audio thread finds the message thread in the middle of laying the meter to rest: it is
    // told to try again, and the rest's value is what the record says the host was sent.
    TEST (HostMeterHandOver, ASecondSenderWaitsForTheFirst)
    {
        HostMeterPublisher publisher;
        publisher.offer (4.0f, [] (float) {});
        auto inner = HostMeterPublisher::Outcome::sent;
        const auto outer = publisher.offer (0.0f, [&] (float) { inner = publisher.offer (4.0f, [] (float) {}); });
        EXPECT_EQ (outer, HostMeterPublisher::Outcome::sent);
        EXPECT_EQ (inner, HostMeterPublisher::Outcome::busy);
        EXPECT_EQ (publisher.getLastSentDb(), 0.0f);
        EXPECT_EQ (publisher.offer (4.0f, [] (float) {}), HostMeterPublisher::Outcome::sent) << "the next turn";
    }

    // A restore that lands while a value is being sent: the send still holds the publication
    // to its end, and the next value reaches the host even when it equals the one sent, as the
    // restore may have set the parameter itself.
    TEST (HostMeterHandOver, ARestoreDuringASendLetsTheNextValueThrough)
    {
        HostMeterPublisher publisher;
        auto inner = HostMeterPublisher::Outcome::sent;
        publisher.offer (4.0f, [&] (float)
        {
            publisher.forget();
            inner = publisher.offer (4.0f, [] (float) {});
        });
        EXPECT_EQ (inner, HostMeterPublisher::Outcome::busy);
        EXPECT_LT (publisher.getLastSentDb(), 0.0f);
        EXPECT_EQ (publisher.offer (4.0f, [] (float) {}), HostMeterPublisher::Outcome::sent);
    }
}
