# The web page: its program and its site (filled in with the page).
