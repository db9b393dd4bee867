/*
 * Loads the compiled-in archive into a library and hands the same one to all callers while it is
 * alive.
 */
#include "core/data/expressions/BuiltInExpressions.h"

#include "core/data/tags/BuiltInTags.h"

#include <ExpressionsResources.h>

#include <mutex>

namespace Orvanta::Core::Data
{

juce::MemoryBlock getBuiltInExpressionArchive()
{
    return { Resources::Expressions::expressions_zip, Resources::Expressions::expressions_zipSize };
}

std::shared_ptr<const ExpressionSets> shareBuiltInExpressions(const ExpressionSetsCache& cache)
{
    static std::mutex mutex;
    static std::weak_ptr<const ExpressionSets> shared;
    // Held while loading too, so that callers arriving meanwhile wait for the one library rather
    // than load a second.
    const std::scoped_lock lock(mutex);

    if (auto library = shared.lock())
        return library;

    auto library = std::make_shared<ExpressionSets>();
    library->loadLibrary(cache, getBuiltInExpressionArchive(), getBuiltInTags());
    shared = library;
    return library;
}

} // namespace Orvanta::Core::Data
