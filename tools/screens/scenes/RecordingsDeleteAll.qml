// The question before every take is deleted.
Recordings {
    function prepare(item) {
        find(item, "confirmDialog").open()
    }
}
