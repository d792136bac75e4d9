-- wrk script for bench/server_load.sh: QB_MODE=report posts scores of random players (the
-- answer carries their ranks); QB_MODE=load gets this week's top 4 and the caller's rank.
local tokens = {}
for line in io.lines(os.getenv("QB_TOKENS")) do
  tokens[#tokens + 1] = line
end
local mode = os.getenv("QB_MODE") or "report"

function init(args)
  math.randomseed(os.time() + (tonumber(tostring({}):match("0x(%x+)"), 16) or 0) % 100000)
end

request = function()
  local token = tokens[math.random(#tokens)]
  local headers = { ["Authorization"] = "Bearer " .. token, ["Content-Type"] = "application/json" }
  if mode == "load" then
    return wrk.format("GET", "/v1/boards/quillbop.score?scope=week&top=4", headers)
  end
  local body = string.format('{"score":%d}', math.random(0, 1000000))
  return wrk.format("POST", "/v1/boards/quillbop.score/scores", headers, body)
end

done = function(summary, latency, requests)
  io.write(string.format("requests/s: %.0f\n", summary.requests / (summary.duration / 1e6)))
  io.write(string.format("p50 %.2f ms, p99 %.2f ms, p99.9 %.2f ms\n",
    latency:percentile(50) / 1000, latency:percentile(99) / 1000, latency:percentile(99.9) / 1000))
  io.write(string.format("non-2xx or socket errors: %d\n",
    summary.errors.status + summary.errors.connect + summary.errors.read + summary.errors.write +
    summary.errors.timeout))
end
