#include "support/BareDisplay.h"
#include "support/TemporaryHome.h"

#include <gmock/gmock.h>
#include <juce_events/juce_events.h>

#include <optional>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
/** Read by the address sanitizer as the program starts. */
extern "C" const char* __asan_default_options()
{
    return "suppressions=" ORVANTA_ADDRESS_SANITIZER_SUPPRESSIONS;
}
#endif
#endif

namespace
{
class HomeForEachTest final : public testing::EmptyTestEventListener
{
public:
    void OnTestStart(const testing::TestInfo&) override { home.emplace(); }
    void OnTestEnd(const testing::TestInfo&) override { home.reset(); }

private:
    std::optional<Orvanta::Testing::TemporaryHome> home;
};
} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new HomeForEachTest);

    Orvanta::Testing::prepareBareDisplay();
    const juce::ScopedJuceInitialiser_GUI framework;
    return RUN_ALL_TESTS();
}
