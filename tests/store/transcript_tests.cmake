# Tests of the transcript.
