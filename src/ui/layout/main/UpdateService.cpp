#include "ui/layout/main/UpdateService.h"

#include <mutex>

namespace Orvanta::UI::Layout
{
namespace
{
/** What a check's thread shares with its handle. The answer is given under the lock, so that once the handle is
    destroyed no answer is being given and none will be. */
struct SharedQuery
{
    std::mutex lock;
    bool cancelled = false;
};

class HttpQuery final : public UpdateService::Query
{
public:
    explicit HttpQuery(std::shared_ptr<SharedQuery> state) : shared(std::move(state)) {}

    ~HttpQuery() override
    {
        const std::scoped_lock hold(shared->lock);
        shared->cancelled = true;
    }

private:
    std::shared_ptr<SharedQuery> shared;
};

/** Answers at once and needs no cancelling. */
class NoQuery final : public UpdateService::Query
{
};

/** The longest that ending a check waits for its thread: the request gives up by then in any case. */
constexpr int stopTimeoutMs = HttpUpdateService::timeoutMs + 1000;
} // namespace

/** One request and its answer. Its run ends within the request's time-out, and at once when it is cancelled. */
class HttpUpdateService::CheckThread final : public juce::Thread
{
public:
    CheckThread(juce::URL urlToAsk, std::shared_ptr<SharedQuery> sharedQuery, Answer answerToGive)
        : juce::Thread("Update Check"),
          url(std::move(urlToAsk)),
          shared(std::move(sharedQuery)),
          answer(std::move(answerToGive))
    {
    }

    ~CheckThread() override { stop(); }

    /** Ends a connection or read under way, and waits for the thread. */
    void stop()
    {
        signalThreadShouldExit();

        {
            const juce::ScopedLock hold(streamLock);

            if (stream != nullptr)
                stream->cancel();
        }

        stopThread(stopTimeoutMs);
    }

    void run() override
    {
        const auto [status, release] = ask();
        const std::scoped_lock hold(shared->lock);

        if (!threadShouldExit() && !shared->cancelled && answer)
            answer(status, release);
    }

private:
    std::pair<Status, Release> ask()
    {
        juce::WebInputStream request(url, false);
        request.withConnectionTimeout(timeoutMs);

        {
            const juce::ScopedLock hold(streamLock);

            if (threadShouldExit())
                return { Status::couldNotCheck, {} };

            stream = &request;
        }

        const auto text = read(request);

        {
            const juce::ScopedLock hold(streamLock);
            stream = nullptr;
        }

        return text.has_value() ? parseAnswer(*text) : std::pair { Status::couldNotCheck, Release {} };
    }

    /** The answer's text; none when the service was not reached, the check was ended or took too long. */
    std::optional<juce::String> read(juce::WebInputStream& request)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);

        if (!request.connect(nullptr))
            return std::nullopt;

        juce::MemoryOutputStream text;
        char buffer[1024];

        while (!request.isExhausted() && text.getDataSize() < static_cast<size_t>(longestAnswer))
        {
            if (threadShouldExit() || juce::Time::getMillisecondCounter() > deadline)
                return std::nullopt;

            const auto numRead = request.read(buffer, sizeof(buffer));

            if (numRead <= 0)
                break;

            text.write(buffer, static_cast<size_t>(numRead));
        }

        if (threadShouldExit())
            return std::nullopt;

        return text.toString();
    }

    const juce::URL url;
    const std::shared_ptr<SharedQuery> shared;
    const Answer answer;
    juce::CriticalSection streamLock;
    juce::WebInputStream* stream = nullptr;
};

HttpUpdateService::HttpUpdateService(juce::String addressToAsk) : address(std::move(addressToAsk).trim()) {}

HttpUpdateService::~HttpUpdateService()
{
    stopCheck();
}

void HttpUpdateService::stopCheck()
{
    checkThread.reset();
}

std::unique_ptr<UpdateService::Query> HttpUpdateService::check(const Request& request, Answer answer)
{
    stopCheck();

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
    checkThread = std::make_unique<CheckThread>(url, shared, answer);

    if (!checkThread->startThread())
    {
        checkThread.reset();

        if (answer)
            answer(Status::couldNotCheck, {});

        return std::make_unique<NoQuery>();
    }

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
