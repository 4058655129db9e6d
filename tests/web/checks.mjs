// How every web test reports: a failure is printed and fails the run, and the test goes on to its other checks.
export function fail(message) {
  console.error('FAIL: ' + message);
  process.exitCode = 1;
}

export function check(condition, message) {
  if (!condition) fail(message);
  return condition;
}
