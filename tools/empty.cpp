// Keeps the tools library non-empty before its first source lands.
