// Opened from the disk (file://), the browser runs none of the page's modules: this plain script
// says so, and how to serve the page, where the status would otherwise wait on "Loading…".
if (window.location.protocol === 'file:') {
  document.getElementById('status').textContent =
    'This page must be served by a web server, not opened as a file: in its folder run ' +
    '"python3 -m http.server" and open http://127.0.0.1:8000/ (from the source, "make web-serve").';
}
