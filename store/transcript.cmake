# Sources of the transcript.
