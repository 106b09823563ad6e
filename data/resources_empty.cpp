// Keeps the resource library non-empty until the first picture exists.
