#pragma once

#include "support/TestDocument.h"

#include <random>

namespace Orvanta::Testing
{
/** Edits a document as a restless user would. The same seed gives the same edits on every platform. */
class RandomEditor final
{
public:
    RandomEditor(TestDocument& target, std::uint32_t seed) : document(target), random(seed) {}

    /** Makes one gesture and returns its name. It changes nothing when it finds nothing to work on. */
    const char* edit();

    /** From 0 to one less than the count. */
    int below(std::size_t count) { return static_cast<int>(random() % count); }

private:
    using Uid = Core::Sequencer::Uid;
    using Track = Core::Sequencer::Track;

    /** What a gesture works on, picked at random. All but the arrangement may be missing. */
    struct Pick
    {
        Core::Sequencer::Arrangement& arrangement;
        std::shared_ptr<Track> track;
        Uid clip = Core::Sequencer::noUid;
        Core::Sequencer::NoteSequence* sequence = nullptr;
        Uid scene = Core::Sequencer::noUid;
    };

    struct Gesture
    {
        const char* name;
        std::function<void(const Pick&)> make;
    };

    std::vector<Gesture> arrangementGestures();
    std::vector<Gesture> trackGestures();
    std::vector<Gesture> clipGestures();
    std::vector<Gesture> noteGestures();
    std::vector<Gesture> transformGestures();

    Pick pick();
    void addClip(Track& track);
    void attachMotion(Core::Sequencer::NoteSequence& sequence);
    void turnAControl(Core::Sequencer::Transform& transform);
    Core::Sequencer::TransformedNotes someNote(const Core::Sequencer::NoteSequence& sequence);

    double time() { return below(32) * beat; }
    double length() { return (1 + below(8)) * beat; }
    bool chance() { return below(2) == 0; }
    std::uint8_t key() { return static_cast<std::uint8_t>(48 + below(24)); }
    std::uint8_t velocity() { return static_cast<std::uint8_t>(1 + below(127)); }
    Keys chord();

    /** A default value when the collection is empty. */
    template <typename Collection>
    typename Collection::value_type anyOf(const Collection& collection)
    {
        return collection.empty() ? typename Collection::value_type {}
                                  : *std::next(collection.begin(), below(collection.size()));
    }

    TestDocument& document;
    std::mt19937 random;
};
} // namespace Orvanta::Testing
