#pragma once

namespace Orvanta::Bind
{
/** The lanes whose chords can be bound to keys, numbered as the choices of the bind zone parameter. The lanes of one
    panel are consecutive. */
enum class Zone
{
    none,
    chordSelection,
    chordSet,
    scaleSet,
    mainTrack,
    createProgMain,
    createProgModulationPath,
    createProgDestinationScale,
    createSecScaleModulationPath,
    createSecScaleDestinationScale,
    createModalIntTrack1,
    createModalIntTrack2,
    createModalIntTrack3,
    createModalIntTrack4,
    createModalIntTrack5,
    createModalIntTrack6,
    createModalIntTrack7,
    createMediantsTrack1,
    createMediantsTrack2,
    createMediantsTrack3,
    createMediantsTrack4,
    createNeoRiemTrack1,
    createNeoRiemTrack2,
    createNeoRiemTrack3,
    createNeoRiemTrack4,
    createExplore,
    createColoursTrack1,
    createColoursTrack2,
    createColoursTrack3,
    createColoursTrack4,
    createColoursTrack5,
    createSketchTrack1,
    createSketchTrack2,
    createSketchTrack3,
    createSketchTrack4,
    createSketchTrack5,
    createSketchTrack6,
    createSketchTrack7,
    suggestDiscover
};
} // namespace Orvanta::Bind
