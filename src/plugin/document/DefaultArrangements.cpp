/*
 * Finds a project's standard arrangements by identifier and creates those that are absent, both
 * driven by one table of roles. For a project that already holds some, findIn has to come first:
 * createMissing looks only at the slots, so an empty slot gets a new arrangement even if the
 * project has one with that identifier.
 */
#include "plugin/document/DefaultArrangements.h"

#include "core/sequencer/arrangement/Project.h"

namespace Orvanta::Plugin
{
using namespace Core::Sequencer;

namespace
{
struct Role
{
    // A pointer to member, which lets the one table serve any DefaultArrangements object.
    DefaultArrangements::Handle DefaultArrangements::*slot;
    const char* identifier;
    const char* trackName;
    // When false, findIn ignores arrangements with this identifier, and createMissing passes the
    // flag on as serialize.
    bool isSaved = true;
    bool appliesGlobalTransforms = true;
};

// A slot without a row here would be neither found nor created.
constexpr std::array roles {
    Role { .slot = &DefaultArrangements::main, .identifier = "arrange", .trackName = "Main Track" },
    Role { .slot = &DefaultArrangements::chordSet, .identifier = "chord_set", .trackName = "Chord Set" },
    Role { .slot = &DefaultArrangements::scaleChordSet, .identifier = "scale_chord_set", .trackName = "Scale Track" },
    Role { .slot = &DefaultArrangements::preview,
           .identifier = "preview",
           .trackName = "Preview Track",
           .isSaved = false,
           .appliesGlobalTransforms = false },
    Role { .slot = &DefaultArrangements::circleOfFifthsPreview,
           .identifier = "c05preview",
           .trackName = "CO5 Preview Track",
           .isSaved = false },
    Role { .slot = &DefaultArrangements::analyse, .identifier = "analyse", .trackName = "Analyse Track" },
};
} // namespace

// The two preview slots come back null, since their roles are not saved, and wait for
// createMissing.
DefaultArrangements DefaultArrangements::findIn(const Project& project)
{
    DefaultArrangements found;

    for (const auto& [uid, arrangement] : project.getArrangements())
        for (const auto& role : roles)
            if (role.isSaved && arrangement->getIdentifier() == role.identifier)
                found.*role.slot = arrangement;

    return found;
}

void DefaultArrangements::createMissing(Project& project)
{
    for (const auto& role : roles)
    {
        // A reference, so the assignment below fills the slot itself. A slot that is already
        // filled keeps its arrangement.
        auto& arrangement = this->*role.slot;

        if (arrangement == nullptr)
            arrangement =
                project.createArrangement({ .identifier = role.identifier,
                                            .serialize = role.isSaved,
                                            .applyMotionGlobalTransform = role.appliesGlobalTransforms,
                                            .applyVoiceGroupingGlobalTransform = role.appliesGlobalTransforms },
                                          ActionContext::silent());

        // One from a damaged state may have lost its track, on which every page relies.
        if (arrangement->getMasterTrack() == nullptr)
            arrangement->createTrackAtBegin({ .isMaster = true, .name = role.trackName }, ActionContext::silent());
    }
}
} // namespace Orvanta::Plugin
