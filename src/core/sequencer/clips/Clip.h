#pragma once

#include "core/sequencer/base/Properties.h"
#include "core/sequencer/base/UidOwner.h"
#include "core/sequencer/clips/NoteSequence.h"

#include <optional>
#include <string>

namespace Orvanta::Core::Sequencer
{
class Arrangement;

/** A chord or a phrase: what views select, drag, mute and play.

    The arrangement owns its clips. A clip does not know where it lies in time; the track that shows it does.
    Message thread only. */
class Clip final : public UidOwner<Uid>,
                   public Serializable,
                   public ISubject,
                   public Properties::Observer,
                   public NoteSequence::Observer
{
public:
    class Observer : public IObserver
    {
    public:
        virtual void onClipPropertyChanged(Clip&, const std::string& /*key*/, const std::any& /*value*/,
                                           const std::optional<std::any>& /*previous*/)
        {
        }

        /** What the clip plays changed; muting it counts. */
        virtual void onClipContentChanged(Clip&) {}
    };

    enum class ContentType
    {
        none = 0,
        noteSequence = 1
    };

    struct Config
    {
        ContentType contentType = ContentType::none;
        std::string name;
    };

    struct Keys
    {
        static constexpr auto name = "name";
        static constexpr auto mute = "clipMute";
    };

    /** The length limit that renders a clip to its end. */
    static constexpr double noLengthLimit = -1.0;

    /** The clip has no content until setNoteSequence or deserialize gives it some. */
    Clip(Uid uid, Arrangement& arrangement, UndoManager& undoManager, const Config& config);

    /** Installs an empty sequence, provided that is the clip's content type. */
    void setNoteSequence(UndoManager& undoManager, const NoteSequence::Config& config);

    ContentType getContentType() const { return contentType; }

    /** Null when the clip has no content. */
    NoteSequence* getNoteSequence() { return content ? &*content : nullptr; }
    const NoteSequence* getNoteSequence() const { return content ? &*content : nullptr; }

    Arrangement& getArrangement() const { return arrangement; }
    Properties& getProperties() { return properties; }
    const Properties& getProperties() const { return properties; }

    std::string getName() const;
    bool isMuted() const;
    bool isDetached() const;

    /** Adds what the clip plays on the first track that holds it, from `skip` ticks into the placement, which becomes
        time 0. A negative velocity keeps each note's own. */
    void renderToMidiSequence(juce::MidiMessageSequence& target, float velocity, double skip, double lengthLimit) const;

    /** The same events as renderToMidiSequence(). */
    void renderNoteEvents(NoteEvents& target, float velocity, double skip, double lengthLimit) const;

    /** Moves the notes of a detached clip later; does nothing for an amount that is not positive. */
    void shiftNotes(double amount, const ActionContext& context);

    /** Sends onClipContentChanged, for a track that has changed which part of the content plays. */
    void notifyContentChanged();

    SerializedData serialize() const override;
    DeferredStep deserialize(const SerializedData& data) override;

private:
    /** None when the clip plays nothing. */
    std::optional<MidiRenderOptions> getRenderOptions(float velocity, double skip, double lengthLimit) const;

    void onPropertyChanged(const Properties&, const std::string& key, const std::any& value,
                           const std::optional<std::any>& previous) override;
    void onNoteSequenceChanged(NoteSequence&) override;

    Arrangement& arrangement;
    ContentType contentType;
    Properties properties;
    ScopedObserver<Clip, Properties> propertiesObserver { *this, properties };
    std::optional<NoteSequence> content;
    std::optional<ScopedObserver<Clip, NoteSequence>> contentObserver;
};
} // namespace Orvanta::Core::Sequencer
