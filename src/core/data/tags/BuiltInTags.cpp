/*
 * Copies the compiled-in tag data into a memory block that the caller owns.
 */
#include "core/data/tags/BuiltInTags.h"

#include <TagsResources.h>

namespace Orvanta::Core::Data
{

juce::MemoryBlock getBuiltInTags()
{
    return { Resources::Tags::tagging_json, Resources::Tags::tagging_jsonSize };
}

} // namespace Orvanta::Core::Data
