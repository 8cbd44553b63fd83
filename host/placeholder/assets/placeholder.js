// Stands in for the interface until it is built: the same call wrapper the
// interface uses, so the window can be tried end to end.
async function post(path, body, headers) {
  const res = await fetch(path, { method: "POST", body, headers });
  const text = await res.text();
  const value = text ? JSON.parse(text) : null;
  if (!res.ok) throw value;
  return value;
}

window.invoke = (cmd, args = {}) => post("/ipc/" + cmd, JSON.stringify(args));
window.__varloHost = (name, args = {}) => post("/host/" + name, JSON.stringify(args));
window.__varloHostEvent = (name, payload) => {
  window.dispatchEvent(new CustomEvent("varlo-host", { detail: { name, payload } }));
};
