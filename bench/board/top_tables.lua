-- wrk: GET /api/courses/C/top?n=10 over the three courses in turn. done() prints the answers
-- that are not 200 and the figures for run.sh.
local threads = {}

function setup(thread)
  table.insert(threads, thread)
end

function init(args)
  course = 0
  other = 0
  answered = 0
end

function request()
  course = course % 3 + 1
  return wrk.format("GET", "/api/courses/" .. course .. "/top?n=10")
end

function response(status, headers, body)
  if status == 200 then
    answered = answered + 1
  else
    other = other + 1
  end
end

function done(summary, latency, requests)
  local answeredAll, otherAll = 0, 0
  for _, thread in ipairs(threads) do
    answeredAll = answeredAll + thread:get("answered")
    otherAll = otherAll + thread:get("other")
  end
  local errors = summary.errors
  io.write(string.format("lapo-bench created %d\n", answeredAll))
  io.write(string.format("lapo-bench other %d\n", otherAll))
  io.write(string.format("lapo-bench ran_out 0\n"))
  io.write(string.format("lapo-bench socket_errors %d\n",
                         errors.connect + errors.read + errors.write + errors.timeout))
  io.write(string.format("lapo-bench seconds %.3f\n", summary.duration / 1e6))
  io.write(string.format("lapo-bench p99_ms %.2f\n", latency:percentile(99.0) / 1000))
end
