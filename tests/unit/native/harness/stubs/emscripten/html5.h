/* Nothing of the HTML5 API is used by the runtime. */
