# The batch scorer's figures for every row of a CSV file with data.table: fread, the figures of
# figures.R, fwrite. For timing against zalk-score --csv only.
#   Rscript score_data_table.R INPUT OUTPUT
suppressMessages(library(data.table))
setDTthreads(0) # every core, as zalk-score uses both
args <- commandArgs(trailingOnly = TRUE)
source(file.path(dirname(sub("--file=", "", grep("--file=", commandArgs(), value = TRUE))), "figures.R"))
d <- fread(args[1])
d[, names(figures(1, 1)) := figures(retrospective, prospective)]
fwrite(d, args[2])
