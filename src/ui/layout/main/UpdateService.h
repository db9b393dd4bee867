#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace Orvanta::UI::Layout
{
/** Asks the update service whether a newer release exists. The answer comes later, on a thread of the service's own.
    Message thread for `check`; the answer on any thread. */
class UpdateService
{
public:
    enum class Status
    {
        updateAvailable,
        upToDate,
        /** No address is set, the service was not reached or its answer made no sense. */
        couldNotCheck
    };

    struct Request
    {
        juce::String platform;
        juce::String version;
        juce::String channel;
    };

    struct Release
    {
        juce::String version;
    };

    /** May come on another thread, and must not wait there for the message thread: that may be ending the query. */
    using Answer = std::function<void(Status, Release)>;

    /** While it exists, the answer may still come; once destroyed, it never does. */
    class Query
    {
    public:
        virtual ~Query() = default;
    };

    virtual ~UpdateService() = default;
    virtual std::unique_ptr<Query> check(const Request& request, Answer answer) = 0;
};

/** Asks an address over HTTP, with the request's fields as the parameters "platform", "version" and "channel", and
    expects a JSON object with a "status" ("update_available" or "up_to_date") and the release's "version". With no
    address it asks nobody and answers at once that it could not check. The request runs on a thread that the service
    owns, one check at a time; a new check ends the one before, and the destructor ends and joins it, so that no
    answer comes once the service is gone. */
class HttpUpdateService final : public UpdateService
{
public:
    explicit HttpUpdateService(juce::String address);
    ~HttpUpdateService() override;

    std::unique_ptr<Query> check(const Request& request, Answer answer) override;

    /** What an answer's text means. */
    static std::pair<Status, Release> parseAnswer(const juce::String& text);

    /** How long a check may take, from connecting to the end of the answer. */
    static constexpr int timeoutMs = 10000;

    /** The longest answer read. */
    static constexpr int longestAnswer = 64 * 1024;

private:
    class CheckThread;

    void stopCheck();

    const juce::String address;
    std::unique_ptr<CheckThread> checkThread;
};
} // namespace Orvanta::UI::Layout
