#pragma once

#include "core/parameters/DynamicAttachment.h"
#include "core/sequencer/base/InlineList.h"
#include "core/sequencer/base/Properties.h"
#include "core/sequencer/base/ScopedObserver.h"
#include "core/sequencer/base/UidOwner.h"
#include "core/sequencer/clips/NoteData.h"
#include "core/sequencer/clips/TransformedNote.h"
#include "core/sequencer/transforms/TransformType.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Orvanta::Core::Sequencer
{
class Project;

/** The base of everything that rewrites the notes of a sequence on their way to being played.

    All settings are properties, which makes them observable, undoable and saved in one way. A setting that the user
    can change is also a parameter (see declareParameter), and the base keeps property and attachment in step.

    Transforms live in the project's registry and are shared: one may be attached to many sequences.
    Message thread only, except where noted. */
class Transform : public UidOwner<Uid>,
                  public Serializable,
                  public Undoable,
                  public ISubject,
                  public Parameters::IAttachment::Observer,
                  public Properties::Observer
{
public:
    class Observer : public IObserver
    {
    public:
        /** The transform's output may have changed. */
        virtual void onTransformNeedsReapply(Transform&) {}

        /** The transform's output may have changed, and a request to re-apply follows. Until then, what the sequence
            plays is made anew when it is read, and that request tells what changed since the last one. */
        virtual void onTransformOutputStale(Transform&) {}

        virtual void onTransformPropertyChanged(Transform&, const std::string& /*key*/, const std::any& /*value*/,
                                                const std::optional<std::any>& /*previous*/)
        {
        }
    };

    /** The properties that mean the same on every transform. */
    struct Keys
    {
        static constexpr auto bypass = "bypass";
        static constexpr auto serialize = "serialize";
        static constexpr auto global = "global";
        static constexpr auto detachedClip = "detachedClip";

        /** A uuid on the transforms that play a pattern of the expression library. */
        static constexpr auto pattern = "pattern";
    };

    /** The entry of a saved transform that holds its type name. */
    static constexpr auto typeNameKey = "transformType";

    static constexpr double noResolution = -1.0;

    Transform(Uid uid, Project& project, UndoManager& undoManager, bool serialize);
    ~Transform() override;

    virtual TransformType getTypeIndex() const = 0;
    std::string_view getTypeName() const { return getTransformTypeName(getTypeIndex()); }

    /** Rewrites the notes in place; false when it had nothing to do. */
    virtual bool apply(TransformedNotes& notes) = 0;

    /** The inverse of apply for one note, so that a note drawn into a detached clip sounds as it was drawn. */
    virtual void applyToNote(NoteData&) const {}

    /** Turns a note as this transform plays it into the note that it plays exactly so, when that note has the given
        uid in its sequence; false when there is no such note. What a detached clip keeps of what it played is made
        this way, since the transforms that still apply there play it again. The base does what applyToNote does. */
    virtual bool findSourceNote(NoteData& played, Uid uid) const;

    /** Calls apply when the transform should apply, or regardless when forced. */
    bool applyIfActive(TransformedNotes& notes, bool force = false);

    /** False while the settings are neutral. */
    virtual bool hasEffect() const { return true; }

    /** True for the transforms that reshape a chord and leave it a chord. */
    virtual bool isInPlaceModifier() const { return false; }

    /** True for the motions that play no repeating pattern. */
    virtual bool isNonPatternMotion() const { return false; }

    /** Whether apply() reads what chord the notes' chords are, beyond which notes belong together. */
    virtual bool readsChordIdentity() const { return false; }

    /** A new global transform replaces the global transforms of its kind. */
    virtual bool isSameKindAs(const Transform&) const { return false; }

    virtual int getApplyOrder() const;

    /** The step length in ticks, or noResolution. */
    virtual double getResolution() const { return noResolution; }

    /** The end of the notes, rounded up to the resolution. None without a resolution or with an open-ended note. */
    virtual std::optional<double> getQuantizedEnd(const TransformedNotes& notes) const;

    /** Rebuilds whatever a subclass derives from its properties. */
    virtual void refreshParameters() {}

    /** Completes a new or restored transform by refreshing its parameters. Only the first call does anything. */
    void initialise();

    bool isGlobal() const;
    bool shouldSerialize() const;
    bool isBypassed() const;
    bool shouldApply() const;

    /** Sets every parameter to its default: as one undo step when the context asks for a transaction, otherwise
        unrecorded. */
    void reset(const ActionContext& context);

    /** Registers a copy with the same settings and returns its uid, or 0. */
    Uid duplicate(std::optional<bool> serialize, const ActionContext& context) const;

    Project& getProject() const { return project; }
    Properties& getProperties() { return properties; }
    const Properties& getProperties() const { return properties; }

    /** One for each parameter, "bypass" first. */
    const std::vector<std::shared_ptr<Parameters::DynamicAttachment>>& getAttachments() const;

    /** The attachment of the parameter with this id, or an empty handle. */
    std::shared_ptr<Parameters::DynamicAttachment> getAttachment(const std::string& id) const;

    /** How many note sequences have this transform in their chain. */
    unsigned getAttachCount() const { return attachCount; }

    /** Beats per minute. Any thread. */
    double getProjectTempo() const;

    /** Numerator and denominator. Any thread. */
    std::pair<int, int> getProjectTimeSignature() const;

    SerializedData serialize() const override;
    DeferredStep deserialize(const SerializedData& data) override;

protected:
    /** Makes the parameters of the attachments: run when they are first asked for, not when the transform is made. */
    using ParameterMaker = std::function<Parameters::ParamData()>;

    /** Declares the parameter of a property. What the maker makes has the key for its id, and for its default what an
        absent property means. Its change callback runs for edits of the control only, not for undo or restore. Its
        attachment is made when the attachments are first asked for, at the value that the property has then. */
    void declareParameter(const char* key, ParameterMaker make);

    /** Gives a duplicate, which is of the same class, whatever a subclass holds outside its properties. */
    virtual void copyOwnStateTo(Transform& /*duplicate*/) const {}

    /** Has every sequence that uses this transform run its chain again. */
    void requestReapply();

    /** Has every sequence that uses this transform run its chain again before what it plays is next read, and wait for
        a requestReapply() to tell its observers. */
    void markOutputStale();

    void onPropertyChanged(const Properties&, const std::string& key, const std::any& value,
                           const std::optional<std::any>& previous) override;

private:
    friend class NoteSequence; // keeps attachCount

    using AttachmentObserver = ScopedObserver<Transform, Parameters::IAttachment>;

    Transform(Uid uid, Project& project, UndoManager& undoManager, bool serialize,
              std::array<std::shared_ptr<Revision>, 2> revisions);

    void onAttachmentParameterChanged(Parameters::IAttachment&, float value, bool startsChange) override;
    void onAttachmentParameterBigValueChanged(Parameters::IAttachment&, const Parameters::IdValue& value) override;

    void recordControlChange(const Parameters::ParamData& parameter, std::any value);
    bool updateAttachment(Parameters::DynamicAttachment& attachment);

    /** Brings the parameter of the property up to date; false when the key is no parameter's that reads it. */
    bool followProperty(const std::string& key);

    void makeAttachments() const;
    void makeAttachment(const ParameterMaker& make) const;

    struct DeclaredParameter
    {
        const char* key;
        ParameterMaker make;
    };

    Project& project;
    Properties properties;
    ScopedObserver<Transform, Properties> propertiesObserver { *this, properties };

    // A long song has tens of thousands of transforms, and a view shows the controls of a few: the parameters and
    // their attachments are made when they are first asked for, and until then only their makers wait here. Most
    // transforms have the bypass and a few settings, held in place.
    mutable InlineList<DeclaredParameter, 4> declaredParameters;
    mutable std::vector<std::shared_ptr<Parameters::DynamicAttachment>> attachments;
    mutable std::vector<std::unique_ptr<AttachmentObserver>> attachmentObservers;
    mutable bool attachmentsAreMade = false;
    unsigned attachCount = 0;
    bool initialised = false;

    // These two keep a change from echoing back to the side it came from.
    bool attachmentUpdateInProgress = false;
    bool propertyUpdateInProgress = false;

    /** True until the running gesture has written something; its later values join that undo step. */
    bool changeNeedsUndoStep = true;
};

using TransformList = std::vector<std::shared_ptr<Transform>>;
} // namespace Orvanta::Core::Sequencer
