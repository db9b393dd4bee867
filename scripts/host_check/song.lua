-- Plays both variants of the plug-in in an Ardour session, for scripts/host-check.
--   SONG_STEP=make     makes the session, a MIDI track with "Orvanta 3" and an audio track with "Orvanta 3 Audio",
--                      rolls the transport and saves
--   SONG_STEP=reopen   opens that session again and rolls it, beside a new instance as a control
-- SONG_DIR names the session's folder. Prints "FAIL: ..." and exits with 1 when the host or a plug-in does not do
-- what it should.

local dir = assert(os.getenv("SONG_DIR"), "SONG_DIR is not set")
local step = assert(os.getenv("SONG_STEP"), "SONG_STEP is not set")
local name = "song"
local rate = 48000
local silence = -70 -- dB
local sound = -40 -- dB

local function fail(text)
	print("FAIL: " .. text)
	os.exit(1)
end

-- The loudest that each route's audio reached in a second of real time, in dB. A meter counts a route's MIDI
-- channels before its audio ones.
local function listen(routes)
	for _, route in ipairs(routes) do route:peak_meter():reset_max() end
	ARDOUR.LuaAPI.usleep(1000000)
	local loudest = {}
	for i, route in ipairs(routes) do
		local meter = route:peak_meter()
		local streams = meter:input_streams()
		loudest[i] = -200
		for channel = streams:n_midi(), streams:n_midi() + streams:n_audio() - 1 do
			loudest[i] = math.max(loudest[i], meter:meter_level(channel, ARDOUR.MeterType.MeterMaxPeak))
		end
	end
	return loudest
end

local function roll()
	Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
	for _ = 1, 100 do
		if Session:transport_rolling() then return end
		ARDOUR.LuaAPI.usleep(20000)
	end
	fail("the transport did not roll")
end

local function stopAtStart()
	local function waitFor(condition, what)
		for _ = 1, 100 do
			if condition() then return end
			ARDOUR.LuaAPI.usleep(20000)
		end
		fail("the transport did not " .. what)
	end
	Session:request_locate(0, false, ARDOUR.LocateTransportDisposition.MustStop, ARDOUR.TransportRequestSource.TRS_UI)
	waitFor(function() return Session:transport_sample() == 0 end, "go to the start")
end

local function pluginOf(route, expected)
	local plugin = route:nth_plugin(0)
	if plugin:isnil() then fail(route:name() .. " has no plug-in") end
	local shown = plugin:display_name()
	if shown ~= expected then fail(route:name() .. " holds " .. shown .. ", not " .. expected) end
	return plugin
end

-- Stopped, every route is silent; rolling from the top, the ones that `sounding` names sound the song.
local function checkFollowsTransport(routes, sounding, when)
	stopAtStart()
	local still = listen(routes)
	roll()
	local playing = listen(routes)
	stopAtStart()
	for i, route in ipairs(routes) do
		print(string.format("%s %s: %.1f dB stopped, %.1f dB rolling", when, route:name(), still[i], playing[i]))
		if still[i] > silence then fail(route:name() .. " sounds while the transport is stopped") end
		if sounding[i] and playing[i] < sound then fail(route:name() .. " is silent while the transport rolls") end
		if not sounding[i] and playing[i] > silence then fail(route:name() .. " sounds, and should not") end
	end
end

local function midiTrack(plugin, trackName)
	local info = ARDOUR.LuaAPI.new_plugin_info(plugin, ARDOUR.PluginType.VST3)
	if info:isnil() then fail("Ardour has not found " .. plugin) end
	local tracks = Session:new_midi_track(ARDOUR.ChanCount(ARDOUR.DataType("midi"), 1),
		ARDOUR.ChanCount(ARDOUR.DataType("audio"), 2), true, info, nil, nil, 1, trackName,
		ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false)
	if tracks:size() ~= 1 then fail("could not make the track " .. trackName) end
	return tracks:front():to_route()
end

local function audioTrack(plugin, trackName)
	local tracks = Session:new_audio_track(2, 2, nil, 1, trackName, ARDOUR.PresentationInfo.max_order,
		ARDOUR.TrackMode.Normal, true)
	if tracks:size() ~= 1 then fail("could not make the track " .. trackName) end
	local route = tracks:front():to_route()
	local processor = ARDOUR.LuaAPI.new_plugin(Session, plugin, ARDOUR.PluginType.VST3, "")
	if processor:isnil() then fail("Ardour could not load " .. plugin) end
	if route:add_processor_by_index(processor, 0, nil, true) ~= 0 then fail("could not add " .. plugin) end
	return route
end

-- The export renders the session's range, which only recording or editing sets and Lua cannot make: this writes it
-- into the saved session, in the superclock ticks of Ardour 7's tempo map.
local function setSessionRange(seconds)
	local path = dir .. "/" .. name .. ".ardour"
	local file = assert(io.open(path, "r"))
	local session = file:read("a")
	file:close()
	local ticksPerSecond = tonumber(session:match('superclocks%-per%-second="(%d+)"'))
	if ticksPerSecond == nil then fail("the session names no superclock rate") end
	local range = string.format('<Locations>\n    <Location id="%d" name="session" start="a0" end="a%d" '
		.. 'flags="IsSessionRange" locked="0" timestamp="0" cue="0"/>\n  </Locations>', 999999,
		seconds * ticksPerSecond)
	local replaced, count = session:gsub("<Locations/>", range, 1)
	if count ~= 1 then fail("the session has locations already") end
	file = assert(io.open(path, "w"))
	file:write(replaced)
	file:close()
end

if step == "make" then
	if create_session(dir, name, rate) == nil then fail("could not make a session in " .. dir) end
	local instrument = midiTrack("Orvanta 3", "Instrument")
	local effect = audioTrack("Orvanta 3 Audio", "Effect")
	pluginOf(instrument, "Orvanta 3")
	pluginOf(effect, "Orvanta 3 Audio")
	checkFollowsTransport({ instrument, effect }, { true, true }, "new")

	-- Four bars at the session's 120 beats per minute, for the export to render.
	if Session:save_state("", false, false, false, false, false) ~= 0 then fail("could not save the session") end
	close_session()
	setSessionRange(8)
elseif step == "reopen" then
	if load_session(dir, name) == nil then fail("could not open the session in " .. dir) end
	local instrument = Session:route_by_name("Instrument")
	local effect = Session:route_by_name("Effect")
	if instrument:isnil() or effect:isnil() then fail("the session lost its tracks") end
	pluginOf(instrument, "Orvanta 3")
	pluginOf(effect, "Orvanta 3 Audio")

	-- A new instance starts from the built-in default, with an empty main track: what sounds came from the song.
	local control = midiTrack("Orvanta 3", "Control")
	checkFollowsTransport({ instrument, effect, control }, { true, true, false }, "reopened")
else
	fail("SONG_STEP is neither make nor reopen")
end

if step == "reopen" then close_session() end
print("OK: " .. step)
