#include "ui/layout/main/UpdateService.h"

#include <atomic>

namespace Orvanta::UI::Layout
{
namespace
{
constexpr int connectionTimeoutMs = 10000;

/** What the request's thread shares with the handle, so that either may go first. */
struct SharedQuery
{
    std::atomic<bool> cancelled { false };
};

class HttpQuery final : public UpdateService::Query
{
public:
    explicit HttpQuery(std::shared_ptr<SharedQuery> state) : shared(std::move(state)) {}
    ~HttpQuery() override { shared->cancelled = true; }

private:
    std::shared_ptr<SharedQuery> shared;
};

/** Answers at once and needs no cancelling. */
class NoQuery final : public UpdateService::Query
{
};
} // namespace

HttpUpdateService::HttpUpdateService(juce::String addressToAsk) : address(std::move(addressToAsk).trim()) {}

std::unique_ptr<UpdateService::Query> HttpUpdateService::check(const Request& request, Answer answer)
{
    if (address.isEmpty() || !juce::URL::isProbablyAWebsiteURL(address))
    {
        if (answer)
            answer(Status::couldNotCheck, {});

        return std::make_unique<NoQuery>();
    }

    const auto url = juce::URL(address)
                         .withParameter("platform", request.platform)
                         .withParameter("version", request.version)
                         .withParameter("channel", request.channel);
    auto shared = std::make_shared<SharedQuery>();

    juce::Thread::launch(
        [url, shared, answer = std::move(answer)]
        {
            const auto options = juce::URL::InputStreamOptions(juce::URL::ParameterHandling::inAddress)
                                     .withConnectionTimeoutMs(connectionTimeoutMs);
            const auto stream = url.createInputStream(options);
            const auto [status, release] = stream != nullptr ? parseAnswer(stream->readEntireStreamAsString())
                                                             : std::pair { Status::couldNotCheck, Release {} };

            if (!shared->cancelled && answer)
                answer(status, release);
        });

    return std::make_unique<HttpQuery>(std::move(shared));
}

std::pair<UpdateService::Status, UpdateService::Release> HttpUpdateService::parseAnswer(const juce::String& text)
{
    const auto json = juce::JSON::parse(text);
    const auto status = json.getProperty("status", {}).toString();
    const Release release { json.getProperty("version", {}).toString() };

    if (status == "update_available" && release.version.isNotEmpty())
        return { Status::updateAvailable, release };

    if (status == "up_to_date")
        return { Status::upToDate, release };

    return { Status::couldNotCheck, {} };
}
} // namespace Orvanta::UI::Layout
