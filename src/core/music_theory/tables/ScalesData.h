#pragma once

#include "core/music_theory/Scale.h"

#include <map>
#include <set>
#include <span>

namespace Orvanta::Core::MusicTheory
{
/** The scale types and the scale of each on every root. A lookup that finds nothing gives null or an empty list.
    Immutable; any thread. */
class ScalesData final
{
public:
    /** The types of a family by their degree, from 1. A family may have gaps. */
    using Modes = std::map<int, ScaleTypePtr>;

    struct OctaveAndDegree
    {
        int octave;
        int degree;

        bool operator==(const OctaveAndDegree&) const = default;
    };

    /** How pitches travel from one scale's root to another's. */
    enum class RootShift
    {
        withinOctave, ///< By the difference of the pitch classes: from C up to A.
        nearest       ///< By a tritone at most: from C down to A.
    };

    /** The table of the process, loaded from the compiled-in data on first use. Never null. */
    static const ScalesData* getInstance();

    /** Reads a JSON object of scale types. */
    explicit ScalesData(juce::InputStream& json);

    /** "C Major scale"; an accidental root goes by any of its three names. */
    ScalePtr getScale(const juce::String& name) const;
    ScalePtr getScale(const ScaleId& id) const;

    /** The type on that root, found by position: a handle that may be copied on the audio thread. */
    const ScalePtr& getScale(const Note& root, const ScaleType& type) const;

    /** Every type on C in the order of the data, then every type on C#/Db, and so on. */
    const ScaleList& getAllScales() const { return scales; }
    const std::vector<ScaleTypePtr>& getScaleTypes() const { return scaleTypes; }

    /** The keys of the families, in lower case. */
    const std::set<juce::String>& getParentScales() const { return parentScales; }
    const std::set<juce::String>& getScaleStyles() const { return styles; }

    /** The family is given by its lower-case key. */
    Modes getModesOfScale(const juce::String& parentScale) const;

    /** The scales that pass every filter that is not empty. The text is looked for in names and styles. */
    ScaleList searchScales(const juce::String& rootName, const juce::String& typeName, const juce::String& text) const;

    /** The notes that a voicing sounds, in its order. */
    static NoteList getNotesOfVoicing(const Voicing& voicing, Repeats repeats);

    /** The notes of a degree pattern in a scale, without the degrees that the scale lacks. */
    static NoteList getNotesOfDegrees(const Voicing& voicing, const Scale& scale, Repeats repeats);

    /** The same as pitches: each note's pitch class in the octave that its value of the pattern gives. */
    static std::vector<int> realiseDegrees(const Voicing& voicing, const Scale& scale);

    /** Reads a value of a degree pattern as a pitch of C major, where a black key counts as the degree above it. */
    static OctaveAndDegree getOctaveAndDegree(int patternValue);

    /** 1 to 7 for the white keys C to B in any octave; -1 for a black key. */
    static int getNaturalDegree(int pitch);

    /** Carries pitches degree by degree into another scale; the result ascends and has no repeats. A pitch outside the
        first scale keeps its distance from the root, and a degree that the second lacks is dropped. Without both
        scales the pitches come back as they are. */
    static std::vector<int> convertPitchesToScale(const std::vector<int>& pitches, const ScalePtr& from,
                                                  const ScalePtr& to, RootShift shift);

    /** The same into a list of the caller's, which allocates nothing while it has room for the pitches. */
    static void convertPitchesToScale(std::span<const int> pitches, const ScalePtr& from, const ScalePtr& to,
                                      RootShift shift, std::vector<int>& converted);

private:
    void loadScaleTypes(juce::InputStream& json);
    void buildScales();

    std::vector<ScaleTypePtr> scaleTypes;
    std::map<juce::String, Modes> modesByParent;
    std::set<juce::String> parentScales;
    std::set<juce::String> styles;

    ScaleList scales;

    /** By the root's pitch class, then by the type's index. */
    std::array<ScaleList, semitonesPerOctave> scalesByRoot;
    std::map<ScaleId, ScalePtr> scalesById;
    std::map<juce::String, ScalePtr> scalesByName;

    JUCE_DECLARE_NON_COPYABLE(ScalesData)
};
} // namespace Orvanta::Core::MusicTheory
