-- Run by ardour7-lua from run.sh, once per CHECK_STEP:
--   record  records a test signal from the Dummy backend's noise generator into a mono and two stereo tracks;
--   insert  inserts the three Tovra EQ builds, sets bands through their parameters, saves a snapshot per track
--           soloed for export;
--   reopen  loads the saved session, reads back the parameters and saves the soloed snapshots again.
-- Lines starting with a word in capitals are read by run.sh.
local dir = os.getenv("CHECK_SESSION_DIR")
local step = os.getenv("CHECK_STEP")
local record_seconds = tonumber(os.getenv("CHECK_SECONDS") or "2")
local lead_in = 48000

-- Track, channels, build, then parameter index and normalised value pairs (0.5 is 0 dB, 0.1 is 8 dB).
local layout = {
  { name = "Mono", chans = 1, plugin = "TQ Tovra EQ 5(Mono)", params = { 2, 0.65 } },
  { name = "Stereo", chans = 2, plugin = "TQ Tovra EQ 5(Stereo)", params = { 2, 0.65, 9, 0.45 } },
  { name = "Dual", chans = 2, plugin = "TQ Tovra EQ 5(Dual)", params = { 3, 0.65, 22, 0.4 } },
}

local function fail(msg)
  print("FAIL " .. msg)
  error(msg)
end

AudioEngine:set_backend("None (Dummy)", "", "")
AudioEngine:set_device_name("Uniform White Noise")

if step == "record" then
  if not create_session(dir, "check", 48000) then fail("cannot create the session") end
  for p in ARDOUR.LuaAPI.list_plugins():iter() do
    if p.type == ARDOUR.PluginType.LXVST then
      print(string.format("LISTED %s|%s|%d|%d", p.name, p.path, p.n_inputs:n_audio(), p.n_outputs:n_audio()))
    end
  end
  for _, t in ipairs(layout) do
    local tl = Session:new_audio_track(t.chans, 2, nil, 1, t.name, ARDOUR.PresentationInfo.max_order,
      ARDOUR.TrackMode.Normal, true)
    tl:front():rec_enable_control():set_value(1, PBD.GroupControlDisposition.NoGroup)
  end
  Session:maybe_enable_record(false)
  Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
  sleep(record_seconds)
  Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
  -- The takes become regions once the transport has stopped and the butler has written them.
  for _ = 1, 100 do
    local regions = 0
    for _, t in ipairs(layout) do regions = regions + Session:route_by_name(t.name):to_track():playlist():n_regions() end
    if not Session:transport_rolling() and regions == #layout then break end
    sleep(0.1)
  end
  Session:disable_record(false, false)
  for _, t in ipairs(layout) do
    local track = Session:route_by_name(t.name):to_track()
    track:rec_enable_control():set_value(0, PBD.GroupControlDisposition.NoGroup)
    local regions = {}
    for r in track:playlist():region_list():iter() do regions[#regions + 1] = r end
    if #regions ~= 1 then fail(t.name .. " recorded " .. #regions .. " regions") end
    local region = regions[1]:to_audioregion()
    -- Region fades would shape the signal that our own render does not see.
    region:set_fade_in_active(false)
    region:set_fade_out_active(false)
    -- A second of silence first: a freshly loaded session fades its tracks in when an export starts.
    region:set_position(Temporal.timepos_t(lead_in))
    for c = 0, t.chans - 1 do
      print(string.format("SOURCE %s %d %d %s", t.name, region:position():samples(), region:start():samples(),
        region:source(c):to_filesource():path()))
    end
    if t.chans == 1 then
      Session:route_by_name(t.name):pan_azimuth_control():set_value(0, PBD.GroupControlDisposition.NoGroup)
    end
  end
  Session:save_state("", false, false, false, false, false)
  print("DONE")
  return
end

if not load_session(dir, "check") then fail("cannot load the session") end

local range = Session:locations():session_range_location()
if not range then fail("no session range") end
print(string.format("RANGE %d %d", range:start():samples(), range:_end():samples()))

for _, t in ipairs(layout) do
  local route = Session:route_by_name(t.name)
  if route:isnil() then fail("no track " .. t.name) end
  if step == "insert" then
    local proc = ARDOUR.LuaAPI.new_plugin(Session, t.plugin, ARDOUR.PluginType.LXVST, "")
    if proc:isnil() then fail("Ardour cannot instantiate " .. t.plugin) end
    if route:add_processor_by_index(proc, 0, nil, true) ~= 0 then fail("cannot insert " .. t.plugin) end
    for i = 1, #t.params, 2 do ARDOUR.LuaAPI.set_processor_param(proc, t.params[i], t.params[i + 1]) end
  end
  local proc = route:nth_plugin(0)
  if proc:isnil() then fail(t.name .. " has no plug-in") end
  local plugin = proc:to_insert():plugin(0)
  print(string.format("PLUGIN %s %s latency %d", t.name, plugin:name(), proc:signal_latency()))
  for i = 1, #t.params, 2 do
    local value = ARDOUR.LuaAPI.get_processor_param(proc, t.params[i], true)
    print(string.format("PARAM %s %d %.6f %.6f", t.name, t.params[i], t.params[i + 1], value))
  end
end

-- A snapshot of the session for each track alone through the master bus (the mono one panned hard left, so its
-- left channel is unity), for ardour7-export: this Ardour's Lua exporter fails on a second export in one process.
for _, t in ipairs(layout) do
  for _, u in ipairs(layout) do
    Session:route_by_name(u.name):solo_control():set_value(u == t and 1 or 0, PBD.GroupControlDisposition.NoGroup)
  end
  -- Solo changes take effect in the process thread.
  for _ = 1, 100 do
    local settled = true
    for _, u in ipairs(layout) do
      if Session:route_by_name(u.name):soloed() ~= (u == t) then settled = false end
    end
    if settled then break end
    sleep(0.05)
  end
  sleep(0.1)
  Session:save_state(step .. "-" .. t.name, false, false, false, false, false)
  print("SNAPSHOT " .. step .. "-" .. t.name)
end
for _, u in ipairs(layout) do
  Session:route_by_name(u.name):solo_control():set_value(0, PBD.GroupControlDisposition.NoGroup)
end
sleep(0.3)
Session:save_state("", false, false, false, false, false)
print("DONE")
