// Programs of the web build run by node see node's environment, as a program run by a shell
// does (the runtime otherwise starts with a fixed one of its own).
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  if (typeof process === 'object' && process.env) Object.assign(ENV, process.env);
});
