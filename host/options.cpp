// Command-line options of the host program (filled in with the host).
