#include "ui/layout/main/UpdateService.h"

#include "platform/BoundedReading.h"
#include "platform/Sockets.h"

#include <mutex>
#include <string>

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

/** How long the thread waits for the service at a time before it looks again whether it should end. */
constexpr int waitSliceMs = 20;

/** The most redirections followed, and the longest head of an answer read. */
constexpr int mostRedirects = 5;
constexpr int longestHead = 16 * 1024;

int millisecondsLeft(juce::uint32 deadline)
{
    const auto now = juce::Time::getMillisecondCounter();
    return now < deadline ? static_cast<int>(deadline - now) : 0;
}

/** The value of a field in the head of an HTTP answer; empty when it has none. */
juce::String headField(const juce::String& head, const juce::String& name)
{
    for (const auto& line : juce::StringArray::fromLines(head))
        if (line.startsWithIgnoreCase(name + ":"))
            return line.substring(name.length() + 1).trim();

    return {};
}

int portOf(const juce::URL& address)
{
    return address.getPort() > 0 ? address.getPort() : 80;
}

/** The host as a request names it: with the port unless that is HTTP's own. */
juce::String hostOf(const juce::URL& address)
{
    return address.getDomain() + (portOf(address) == 80 ? "" : ":" + juce::String(portOf(address)));
}

/** What a server sent back: its status, the head as text and the body's bytes. */
struct HttpAnswer
{
    int status = 0;
    juce::String head;
    juce::MemoryBlock body;
};
} // namespace

/** One request and its answer. The connection belongs to this thread alone: it waits for the service in short slices
    and looks between them whether it should end, so that ending a check never reaches into a read under way. Its run
    ends within the request's time-out, and within a slice once it is told to end, unless it is still looking up or
    connecting to the host. */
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

    ~CheckThread() override { stopThread(stopTimeoutMs); }

    void run() override
    {
        Platform::ignoreBrokenPipesOnThisThread();
        const auto [status, release] = ask();
        const std::scoped_lock hold(shared->lock);

        if (!threadShouldExit() && !shared->cancelled && answer)
            answer(status, release);
    }

private:
    std::pair<Status, Release> ask()
    {
        const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
        auto target = url;

        for (auto redirects = 0; redirects <= mostRedirects; ++redirects)
        {
            const auto reply = exchange(target, deadline);

            if (!reply.has_value())
                break;

            const auto location = headField(reply->head, "Location");

            if (reply->status >= 300 && reply->status < 400 && location.isNotEmpty())
            {
                target = location.startsWithIgnoreCase("http://") ? juce::URL(location)
                         : location.startsWithChar('/')           ? juce::URL("http://" + hostOf(target) + location)
                                                                  : juce::URL();
                continue;
            }

            if (reply->status >= 200 && reply->status < 300)
                return parseAnswer(reply->body.toString());

            break;
        }

        return { Status::couldNotCheck, {} };
    }

    /** Sends one GET and reads the answer; none when the server was not reached, its answer was not HTTP, the check
        was ended or the time ran out. Only plain HTTP is spoken, through the proxy that "http_proxy" names if any,
        unless the host is this machine. */
    std::optional<HttpAnswer> exchange(const juce::URL& target, juce::uint32 deadline)
    {
        if (!target.getScheme().equalsIgnoreCase("http") || target.getDomain().isEmpty())
            return std::nullopt;

        const juce::URL proxy(juce::SystemStats::getEnvironmentVariable("http_proxy", {}));
        const auto onThisMachine = target.getDomain() == "localhost" || target.getDomain().startsWith("127.");
        const auto viaProxy =
            !onThisMachine && proxy.getScheme().equalsIgnoreCase("http") && proxy.getDomain().isNotEmpty();
        const auto& server = viaProxy ? proxy : target;
        juce::StreamingSocket socket;

        if (threadShouldExit() || !socket.connect(server.getDomain(), portOf(server), millisecondsLeft(deadline)))
            return std::nullopt;

        const auto path = viaProxy ? target.toString(true) : "/" + target.getSubPath(true);
        const auto request = "GET " + path + " HTTP/1.0\r\nHost: " + hostOf(target)
                             + "\r\nAccept: application/json\r\nConnection: close\r\n\r\n";

        if (!send(socket, request.toStdString()))
            return std::nullopt;

        return receive(socket, deadline);
    }

    static bool send(juce::StreamingSocket& socket, const std::string& bytes)
    {
        for (size_t sent = 0; sent < bytes.size();)
        {
            const auto numSent = socket.write(bytes.data() + sent, static_cast<int>(bytes.size() - sent));

            if (numSent <= 0)
                return false;

            sent += static_cast<size_t>(numSent);
        }

        return true;
    }

    /** Reads until the server closes the connection or the body is as long as the head says. */
    std::optional<HttpAnswer> receive(juce::StreamingSocket& socket, juce::uint32 deadline)
    {
        std::string received;
        std::optional<size_t> bodyStart;
        std::optional<size_t> bodyLength;
        char buffer[4096];

        const auto bodySize = [&] { return received.size() - *bodyStart; };

        while (!bodyStart.has_value()
               || (bodySize() <= static_cast<size_t>(longestAnswer)
                   && (!bodyLength.has_value() || bodySize() < *bodyLength)))
        {
            if (threadShouldExit() || millisecondsLeft(deadline) == 0)
                return std::nullopt;

            const auto ready = socket.waitUntilReady(true, juce::jmin(waitSliceMs, millisecondsLeft(deadline)));

            if (ready < 0)
                return std::nullopt;

            if (ready == 0)
                continue;

            const auto numRead = socket.read(buffer, sizeof(buffer), false);

            if (numRead < 0)
                return std::nullopt;

            if (numRead == 0)
                break;

            received.append(buffer, static_cast<size_t>(numRead));

            if (bodyStart.has_value())
                continue;

            const auto endOfHead = received.find("\r\n\r\n");

            if (endOfHead == std::string::npos || endOfHead > static_cast<size_t>(longestHead))
            {
                if (received.size() > static_cast<size_t>(longestHead))
                    return std::nullopt;

                continue;
            }

            bodyStart = endOfHead + 4;
            const auto length =
                headField(juce::String::fromUTF8(received.data(), static_cast<int>(endOfHead)), "Content-Length");

            if (length.isNotEmpty() && length.containsOnly("0123456789") && length.length() < 10)
                bodyLength = static_cast<size_t>(length.getIntValue());
        }

        if (!bodyStart.has_value())
            return std::nullopt;

        HttpAnswer reply;
        reply.head = juce::String::fromUTF8(received.data(), static_cast<int>(*bodyStart - 4));

        if (!reply.head.startsWithIgnoreCase("HTTP/"))
            return std::nullopt;

        reply.status = reply.head.fromFirstOccurrenceOf(" ", false, false).getIntValue();
        reply.body.append(received.data() + *bodyStart,
                          juce::jmin(bodySize(), bodyLength.value_or(bodySize()), static_cast<size_t>(longestAnswer)));
        return reply;
    }

    const juce::URL url;
    const std::shared_ptr<SharedQuery> shared;
    const Answer answer;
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
    const auto json = Platform::parseJsonText(text);
    const auto status = json.getProperty("status", {}).toString();
    const Release release { json.getProperty("version", {}).toString() };

    if (status == "update_available" && release.version.isNotEmpty())
        return { Status::updateAvailable, release };

    if (status == "up_to_date")
        return { Status::upToDate, release };

    return { Status::couldNotCheck, {} };
}
} // namespace Orvanta::UI::Layout
