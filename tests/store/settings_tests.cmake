# Tests of the stored settings and the password protection.
