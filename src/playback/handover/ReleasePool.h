#pragma once

#include <memory>
#include <vector>

namespace Orvanta::Playback
{
/** Keeps a reference to objects that are shared with the audio thread, so that it is never the one to free them.
    Message thread only. */
class ReleasePool final
{
public:
    template <typename Object>
    std::shared_ptr<const Object> share(Object object)
    {
        auto shared = std::make_shared<const Object>(std::move(object));
        objects.push_back(shared);
        return shared;
    }

    bool isEmpty() const { return objects.empty(); }

    /** Frees what nobody else refers to any more. */
    void releaseUnused()
    {
        // Newest first, because an object can hold older ones.
        for (auto index = objects.size(); index-- > 0;)
            if (objects[index].use_count() == 1)
                objects[index].reset();

        std::erase(objects, nullptr);
    }

private:
    std::vector<std::shared_ptr<const void>> objects;
};
} // namespace Orvanta::Playback
