-- wrk: POST /api/ghosts of distinct ghosts, each once, from the file that lapo_board_fill
-- --sends writes (LAPO_SENDS names it); each of wrk's threads sends its own share of the file.
-- Every answer should be 201; done() prints the other answers and the figures for run.sh.
local threads = {}
local started = 0

function setup(thread)
  thread:set("share", started)
  started = started + 1
  table.insert(threads, thread)
end

function init(args)
  shares = tonumber(args[1])
  file = assert(io.open(os.getenv("LAPO_SENDS"), "rb"))
  local header = file:read(64)
  record, count = header:match("^LAPOSENDS record=(%d+) count=(%d+)")
  record, count = tonumber(record), tonumber(count)
  first = math.floor(count * share / shares)
  last = math.floor(count * (share + 1) / shares)
  at = first
  other = 0     -- answers that are not 201
  created = 0
  ran_out = 0   -- times this thread went round its share again (those sends answer 409)
  headers = { ["Content-Type"] = "application/octet-stream" }
end

function request()
  if at >= last then
    at = first
    ran_out = ran_out + 1
  end
  file:seek("set", 64 + at * record)
  local body = file:read(tonumber(file:read(8)))
  at = at + 1
  return wrk.format("POST", "/api/ghosts", headers, body)
end

function response(status, headers, body)
  if status == 201 then
    created = created + 1
  else
    other = other + 1
  end
end

function done(summary, latency, requests)
  local totals = { other = 0, created = 0, ran_out = 0 }
  for _, thread in ipairs(threads) do
    for name, _ in pairs(totals) do totals[name] = totals[name] + thread:get(name) end
  end
  local errors = summary.errors
  io.write(string.format("lapo-bench created %d\n", totals.created))
  io.write(string.format("lapo-bench other %d\n", totals.other))
  io.write(string.format("lapo-bench ran_out %d\n", totals.ran_out))
  io.write(string.format("lapo-bench socket_errors %d\n",
                         errors.connect + errors.read + errors.write + errors.timeout))
  io.write(string.format("lapo-bench seconds %.3f\n", summary.duration / 1e6))
  io.write(string.format("lapo-bench p99_ms %.2f\n", latency:percentile(99.0) / 1000))
end
