// Node writes a program's output into a pipe asynchronously: ending the
// process at once when main returns (process.exit) drops whatever is still
// queued, so `node program.js | cat` would get only part of it. The exit
// status is set instead, and node ends once every byte is out.
if (typeof process === 'object' && process.versions && process.versions.node) {
  Module['quit'] = function (status, toThrow) {
    process.exitCode = status;
    throw toThrow;
  };
}
