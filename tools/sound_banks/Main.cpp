// Renders the sample files of the built-in instruments from the bank table.

#include "BankRenderer.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <iostream>
#include <mutex>
#include <thread>

namespace
{
using namespace Orvanta::SoundBanks;
using Orvanta::Core::Sampler::BankDescription;

// Shown as the error message when the program is started without arguments.
constexpr auto usage = "usage: render_sound_banks --table=FILE --catalogue=FILE --soundfont=FILE --output=FOLDER "
                       "[--banks=ID,ID...]\n"
                       "CMAKE_BUILD_PARALLEL_LEVEL limits the number of threads.";

/** The banks to render, shared out among threads. */
class RenderJob final
{
public:
    // A missing input file ends the run here through JUCE's fail, while the output folder need not
    // exist yet.
    explicit RenderJob(const juce::ArgumentList& arguments)
        : table(juce::JSON::parse(arguments.getExistingFileForOption("--table"))),
          soundFont(arguments.getExistingFileForOption("--soundfont")),
          soundsFolder(arguments.getFileForOption("--output")),
          banks(readCatalogue(arguments.getExistingFileForOption("--catalogue")))
    {
        // Without the option the list is empty and every bank stays. Ids are compared as text, so
        // "--banks=3,12" keeps banks 3 and 12, and an id that matches no bank is ignored as long
        // as another one matches.
        if (const auto ids = juce::StringArray::fromTokens(arguments.getValueForOption("--banks"), ",", {});
            !ids.isEmpty())
            std::erase_if(banks, [&](const auto& bank) { return !ids.contains(juce::String(bank.id)); });

        if (banks.empty())
            juce::ConsoleApplication::fail("There is no bank to render.");
    }

    bool run(int threadCount)
    {
        // The threads share this object, so all are joined before the result is read and the
        // object can go away.
        std::vector<std::thread> threads;

        for (int thread = 0; thread < threadCount; ++thread)
            threads.emplace_back([this] { renderRemainingBanks(); });

        for (auto& thread : threads)
            thread.join();

        return !hasFailed;
    }

private:
    static std::vector<BankDescription> readCatalogue(const juce::File& file)
    {
        const auto text = file.loadFileAsString().toStdString();
        return Orvanta::Core::Sampler::parseSoundCatalogue(text.data(), static_cast<int>(text.size()));
    }

    // Gives a void value when the table has no recipe with the bank's id.
    juce::var recipeOf(const BankDescription& bank) const
    {
        if (const auto* recipes = table["banks"].getArray())
            for (const auto& recipe : *recipes)
                if (static_cast<int>(recipe["id"]) == bank.id)
                    return recipe;

        return {};
    }

    void renderRemainingBanks()
    {
        // The setting belongs to the thread, so each worker makes its own.
        const juce::ScopedNoDenormals noDenormals;

        // The atomic increment gives each index to one thread only. After a failure no further
        // bank is started, but those under way are finished.
        for (auto index = nextBank++; index < banks.size() && !hasFailed; index = nextBank++)
            render(banks[index]);
    }

    void render(const BankDescription& bank)
    {
        try
        {
            BankRenderer(bank, recipeOf(bank), soundFont).renderInto(soundsFolder.getChildFile(bank.folder));

            // Guards banksDone as well as the console. The number counts banks in the order they
            // finish, not in catalogue order.
            const std::scoped_lock guard(consoleLock);
            std::cout << "Sound " << ++banksDone << " of " << banks.size() << ": " << bank.name << std::endl;
        }
        catch (const RenderError& error)
        {
            const std::scoped_lock guard(consoleLock);
            std::cerr << "Cannot render " << bank.name << ": " << error.what() << std::endl;
            hasFailed = true;
        }
    }

    const juce::var table;
    const juce::File soundFont;
    const juce::File soundsFolder;
    // Unchanged once the constructor is done, which lets the workers read it without a lock.
    std::vector<BankDescription> banks;

    std::atomic<size_t> nextBank { 0 };
    std::atomic<bool> hasFailed { false };
    std::mutex consoleLock;
    int banksDone = 0;
};

int threadCount()
{
    // An unset variable or one that is not a number reads as 0, and then every processor gets a
    // thread.
    const auto limit = juce::SystemStats::getEnvironmentVariable("CMAKE_BUILD_PARALLEL_LEVEL", {}).getIntValue();
    return limit > 0 ? limit : juce::SystemStats::getNumCpus();
}
} // namespace

int main(int argc, char** argv)
{
    const juce::ArgumentList arguments(argc, argv);

    return juce::ConsoleApplication::invokeCatchingFailures(
        [&]
        {
            if (arguments.size() == 0)
                juce::ConsoleApplication::fail(usage);

            return RenderJob(arguments).run(threadCount()) ? EXIT_SUCCESS : EXIT_FAILURE;
        });
}
