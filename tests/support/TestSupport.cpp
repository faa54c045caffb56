// Shared helpers of the tests live here.
